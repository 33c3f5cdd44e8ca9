import QtQuick
import Tanvex.App.Images

// The picture of one AppFiles entry, drawn through the image loader. Its address is made when
// the item is created and kept across redraws (made again only if `file` changes); give each
// item one fixed key.
Image {
    required property string file

    // The image loader keeps the decoded pictures; a second copy in Qt's pixmap cache would only
    // double the memory.
    cache: false
    source: AppImages.source(file)
}
