#pragma once

class QWidget;

// The gallery's section for the availability editor's field widgets.
namespace GalleryEditor {

QWidget* fields(bool dark);
QWidget* pickers(bool dark);

} // namespace GalleryEditor
