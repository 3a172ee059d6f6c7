#pragma once

// The rectangle of the action, in screen pixels. Gameplay positions are relative
// to its top-left corner; everything is drawn at the corner plus its position.
constexpr int GetFieldLeft() {
    return 23;
}
constexpr int GetFieldTop() {
    return 23;
}
constexpr int GetFieldWidth() {
    return 375;
}
constexpr int GetFieldHeight() {
    return 400;
}

// Enemies and enemy bullets this far outside the field are removed.
constexpr double kFieldMargin = 50.0;

// True for a point more than the margin outside the field (the bounds themselves are inside).
constexpr bool BeyondFieldMargin(double x, double y) {
    return x < -kFieldMargin || x > GetFieldWidth() + kFieldMargin || y < -kFieldMargin ||
           y > GetFieldHeight() + kFieldMargin;
}
