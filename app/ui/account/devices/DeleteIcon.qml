import QtQuick
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The delete button of a device row: the Delete icon (18 dp, text1 at 65 %) in a 30 dp round
// button with white press feedback.
AppClickable {
    objectName: "deleteIcon"
    width: 30
    height: 30
    cornerRadius: 15
    color: AppColors.white

    DataImage {
        x: 6
        y: 6
        width: 18
        height: 18
        imageData: Images.vectorIcon("Delete")
        tint: AppColors.text1SemiTransparent
    }
}
