#pragma once

#include "common/presentation/cupertino/VectorImage.h"

#include <QStringList>

namespace tanvex::common::cupertino {

// The kit's 27 icons: filled outlines in opaque black, to be tinted where they are drawn. Each
// accessor builds its image on first use and returns that same image afterwards.
namespace CupertinoIcons {

// standard set
const VectorImage& ArrowClockwise();
const VectorImage& Checkmark();
const VectorImage& CheckmarkCircle();
const VectorImage& ChevronBackward();
const VectorImage& ChevronDown();
const VectorImage& ChevronForward();
const VectorImage& ChevronUp();
const VectorImage& Envelope();
const VectorImage& ExclamationmarkTriangle();
const VectorImage& Gearshape();
const VectorImage& InfoCircle();
const VectorImage& Magnifyingglass();
const VectorImage& Paperplane();
const VectorImage& Pencil();
const VectorImage& Person();
const VectorImage& PlusCircle();
const VectorImage& SquareAndArrowUp();
const VectorImage& Trash();
const VectorImage& Xmark();

// extended set
const VectorImage& HandRaisedSlash();
const VectorImage& Headphones();
const VectorImage& MessageBadge();
const VectorImage& Power();
const VectorImage& SquareOnSquare();
const VectorImage& Timer();
const VectorImage& TrayAndArrowDown();
const VectorImage& WifiSlash();

// The icon of that name ("ChevronBackward"), or null.
[[nodiscard]] const VectorImage* byName(const QString& name);
// The names of the standard set, then of the extended set.
[[nodiscard]] QStringList standardNames();
[[nodiscard]] QStringList extendedNames();

} // namespace CupertinoIcons

} // namespace tanvex::common::cupertino
