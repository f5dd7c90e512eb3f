// An integer 2D vector: a cell of a board (column, row) or a board size (columns, rows).
#pragma once

struct IntVec2 {
    int x = 0;
    int y = 0;

    constexpr IntVec2() = default;
    constexpr IntVec2(int x_, int y_) : x(x_), y(y_) {}

    constexpr IntVec2 operator+(IntVec2 o) const { return {x + o.x, y + o.y}; }
    constexpr IntVec2 operator-(IntVec2 o) const { return {x - o.x, y - o.y}; }
    constexpr IntVec2& operator+=(IntVec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr IntVec2& operator-=(IntVec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const IntVec2&) const = default;
};
