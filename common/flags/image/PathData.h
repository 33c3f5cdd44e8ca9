#pragma once

#include "common/core/result/Error.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace tanvex::common::flags {

// The commands of SVG path data; the letter is the command's own (upper case: absolute
// coordinates, lower case: offsets from the current point).
enum class PathCommand : char {
    MoveTo = 'M',
    RelativeMoveTo = 'm',
    LineTo = 'L',
    RelativeLineTo = 'l',
    HorizontalLineTo = 'H',
    RelativeHorizontalLineTo = 'h',
    VerticalLineTo = 'V',
    RelativeVerticalLineTo = 'v',
    CurveTo = 'C',
    RelativeCurveTo = 'c',
    ReflectiveCurveTo = 'S',
    RelativeReflectiveCurveTo = 's',
    QuadTo = 'Q',
    RelativeQuadTo = 'q',
    ReflectiveQuadTo = 'T',
    RelativeReflectiveQuadTo = 't',
    ArcTo = 'A',
    RelativeArcTo = 'a',
    Close = 'Z',
};

// How many numbers a command takes (an arc: rx, ry, rotation, large-arc flag, sweep flag, x, y).
[[nodiscard]] int argumentCount(PathCommand command);

// One command with its arguments, in the order SVG writes them; numbers are 32-bit floats and
// an arc's flags are 0 or 1. Unused arguments are 0.
struct PathNode {
    PathCommand command = PathCommand::Close;
    std::array<float, 7> args{};

    friend bool operator==(const PathNode&, const PathNode&) = default;
};

// Reads SVG path data: every command of the SVG path grammar, numbers with optional sign,
// fraction and exponent, separated by white space or commas (or by nothing where the grammar
// allows, as in "1-2" or ".5.5"), implicit repetition of a command's arguments (further pairs
// after a move are lines), and arc flags written as single digits. Each number becomes the
// nearest 32-bit float. Data that does not start with a move, a command with too few numbers,
// a flag other than 0 or 1, or any other text fails with the position where reading stopped.
[[nodiscard]] Result<std::vector<PathNode>> parsePathData(std::string_view text);

// The path written back as path data (single spaces, shortest float text), for messages and tests.
[[nodiscard]] QString pathDataText(std::span<const PathNode> nodes);

} // namespace tanvex::common::flags
