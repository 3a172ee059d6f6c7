#pragma once

// Where the SDL kit shows its 640 x 480 frame in a window or on a whole screen:
// enlarged by the largest whole number that fits, so every frame pixel becomes
// the same square of screen pixels, and centred with black around it.

struct PictureFit {
    int scale;  // the whole-number enlargement; 0 on a screen smaller than the frame
    int x;      // the picture's top-left corner and size, in screen pixels
    int y;
    int width;
    int height;
};

// The fit for a screen (or a window's inside) of width x height pixels. A screen
// smaller than the frame gets the frame shrunk as far as needed, its shape kept.
// An empty screen gets an empty picture.
PictureFit FitPicture(int width, int height);
