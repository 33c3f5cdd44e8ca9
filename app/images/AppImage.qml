import QtQuick
import Tanvex.App.Images

// The picture of one AppFiles entry, drawn through the image loader. Its address is made when
// the item is created and kept across redraws (made again only if `file` changes); give each
// item one fixed key. An item shown larger than its picture's own size sets `sourceSize` to the
// shown size, so the drawing is drawn sharp at that size rather than enlarged.
Image {
    required property string file

    // The image loader keeps the decoded pictures; a second copy in Qt's pixmap cache would only
    // double the memory.
    cache: false
    source: AppImages.source(file)
}
