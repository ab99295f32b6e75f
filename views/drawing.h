// The small 2D drawing functions the panels share: bitmap text, bevelled lines in two
// greys, the view angle of the table view's projection and in-place vertex scaling.
// Each needs a current OpenGL context except viewAngle and scaleVertices.
#pragma once

// Draws text in GLUT's 9-by-15 bitmap font from the raster position (x, y), in the
// caller's drawing units, in the colour current when called. Returns the number of
// characters drawn; 0 and nothing drawn for a null text.
int drawText(float x, float y, const char* text);
// The same in GLUT's 10-point Helvetica, for text that the 9-by-15 font would not fit.
int drawSmallText(float x, float y, const char* text);

// Bevelled box, integer pixels, y1 bottom and y2 top: left and bottom edges in the
// first grey, top and right edges (inset one pixel) in the second. The first grey is
// the shadow (0.44) when shadowFirst is non-zero, else white.
int drawBevelBox(int x1, int y1, int x2, int y2, int shadowFirst);

// Bevelled frame as one line loop without insets: left and bottom in the first grey,
// right in the second, the closing top edge blending between them.
int drawBevelFrame(float x1, float y1, float x2, float y2, int shadowFirst);

// A two-pixel etched line: vertical when endY > endX (from (x, endY) down to (x, y),
// then the same one pixel right), else horizontal (from (x, y) to (endX, y), then one
// pixel up). Callers pass 0 for the coordinate they do not use.
int drawBevelLine(int x, int y, int endX, int endY, int shadowFirst);

// Vertical angle in degrees that an object `size` units tall subtends at `distance` units.
float viewAngle(float size, float distance);

// Multiplies the three floats at first + i * stride by factor, for i in 0..count-1;
// touches nothing else.
int scaleVertices(float factor, float* array, int first, int stride, int count);
