// The pool table's and the balls' fixed measures: the one home of each of these numbers
// in the C++ code, with its unit and the reason for its value. The art generator and
// the art tests read the same values from game/table_measures.json; the test
// TableMeasures.JsonFileHoldsTheHeadersValues writes that file's text from this header
// and compares it with the committed file.
#pragma once

#include "physics/physics.h"

namespace table_measures {

// Radius of every ball, table units: the sphere drawn, the near bounds of ball centres
// and the lift of the rack above the felt. Both tables measure in the same table units,
// inches (the real table's felt is the classic one's, 44.16 by 88.32), so the classic
// balls are the real table's: one radius, the physics library's.
constexpr double kBallRadius = physics::parameters::kBallRadius;

// The table the game builds, table units: 48 across (x) by 96 along (y).
constexpr double kTableWidth = 48;
constexpr double kTableLength = 96;

// The distance of two touching balls' centres, table units: one ball's width. Balls
// this near or nearer meet, the cue ball is spotted this far apart, and the table
// model is lowered by it (less 0.6) so that the balls sit on its felt.
constexpr double kContactDistance = 2 * kBallRadius;

// Share of the table in each direction that is felt, where the balls move.
constexpr double kFeltShare = 0.92;
// The felt's inset from each edge of the table, as a share of the table: the half of
// 1 - kFeltShare, written out, because that difference is not 0.04 in a double and the
// table's lines are drawn with this value.
constexpr double kFeltInset = 0.04;
// The felt's corner from the table's centre as a share of the table, the rack's origin:
// half the felt share (0.46), so the felt is inset by 0.04 of the table on every side.
constexpr double kFeltCorner = kFeltShare / 2;

// The table model, fitted into the unit box, is scaled by this (table units per fitted
// unit): 0.95 of the table's width plus 10, 55.1 for the standard table (as a float,
// "model_scale" in the JSON file, where the art ends its rails).
constexpr double modelScale(double tableWidth) { return (tableWidth + 10) * 0.95; }
// The table model is drawn stretched by this across the table (x only): the art is
// made narrower by the same factor, so round pockets stay round on screen.
constexpr float kModelStretch = 1.07f;

// Half the spacing of neighbouring rows and columns of the rack, table units: diagonal
// neighbours lie 2 × 0.79549425 × √2 ≈ 2.2499975 apart, just within the contact
// distance 2.25, so the racked balls touch.
constexpr double kRackHalfStep = 0.79549425;

constexpr int kBallCount = 16;  // the cue ball (0) and object balls 1 to 15

// Row (toward the far end) and column (across) of each object ball from the apex ball 1;
// the cue ball's entry is unused (it is not racked). The order is the real table's
// rack too, and its one home is there (physics/physics.h).
using physics::RackPlace;
using physics::kRackPlaces;
static_assert(sizeof(kRackPlaces) / sizeof(kRackPlaces[0]) == kBallCount, "a place per ball");

// Ball colours by number, red, green and blue from 0 to 1: the balls' own colour (the
// cue ball's light grey; balls 9 to 15 are pale tints of 1 to 7) and the status bar's
// row of small balls.
constexpr float kBallColors[kBallCount][3] = {
    {0.8f, 0.8f, 0.8f}, {1.0f, 1.0f, 0.0f}, {0.2f, 0.4f, 1.0f}, {1.0f, 0.0f, 0.0f},
    {0.8f, 0.2f, 0.8f}, {1.0f, 0.4f, 0.0f}, {0.2f, 0.8f, 0.0f}, {0.8f, 0.0f, 0.0f},
    {0.2f, 0.2f, 0.2f}, {1.0f, 1.0f, 0.8f}, {0.8f, 1.0f, 1.0f}, {1.0f, 0.8f, 0.8f},
    {1.0f, 0.8f, 1.0f}, {1.0f, 0.8f, 0.6f}, {0.6f, 1.0f, 0.8f}, {1.0f, 0.4f, 0.4f},
};

// Height of the status bar along the top of the window, pixels.
constexpr int kStatusBarHeight = 26;

}  // namespace table_measures
