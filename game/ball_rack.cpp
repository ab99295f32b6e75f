// Racking, stepping and drawing the sixteen balls.
#include "game/ball_rack.h"

#include <GL/gl.h>

#include "game/table_measures.h"
#include "views/status_bar.h"

namespace {

using table_measures::kBallColors;
using table_measures::kBallCount;
using table_measures::kBallRadius;
using table_measures::kRackHalfStep;
using table_measures::kRackPlaces;

}  // namespace

BallRack::BallRack(float x0, float y0, float width, float length) {
  maxX = static_cast<float>(static_cast<double>(x0) + width - kBallRadius);
  maxY = static_cast<float>(static_cast<double>(y0) + length - kBallRadius);
  eighth = static_cast<float>(static_cast<double>(maxY) / 8);
  quarter = static_cast<float>(static_cast<double>(maxX) / 4);
  wireframe = 0;
  textured = 1;
  balls = new Ball[kBallCount];
  statusBar = nullptr;
  rack();
  for (int i = 0; i < kBallCount; ++i) balls[i].buildList();
}

BallRack::~BallRack() { delete[] balls; }

int BallRack::rack() {
  for (int i = 0; i < kBallCount; ++i) {
    Ball& ball = balls[i];
    ball.setNumber(i);
    ball.setRgb(kBallColors[i]);
    if (i == 0) {
      ball.setPosition(static_cast<float>(2.0 * quarter), static_cast<float>(2.0 * eighth));
      ball.setDrawModes(0, textured);
    } else {
      float offset[3];
      rackOffset(i, offset);
      ball.setPosition(static_cast<float>(2.0 * quarter + offset[0]),
                       static_cast<float>(maxY - 2.0 * eighth + offset[1]));
      ball.setDrawModes(wireframe, textured);
      if (statusBar) statusBar->markBall(i, 0);
    }
  }
  if (statusBar) statusBar->buildBallRow();
  return 0;
}

int BallRack::rackOffset(int n, float* offset) const {
  offset[0] = static_cast<float>(kRackPlaces[n].column * kRackHalfStep * 2);
  offset[1] = static_cast<float>(kRackPlaces[n].row * kRackHalfStep * 2);
  offset[2] = 0;
  return 0;
}

int BallRack::step() {
  // The far cushion lines for the motion are the bounds truncated toward zero (43 and 87
  // on the standard table, not 43.035 and 87.195): Ball::move takes whole table units.
  const int boundX = static_cast<int>(maxX);
  const int boundY = static_cast<int>(maxY);
  for (int i = 0; i < kBallCount; ++i) {
    Ball& ball = balls[i];
    if (!ball.moving) continue;
    // A ball pressed against the one it moves toward hands over before it moves.
    if (ball.strikeInReach(balls, kBallCount)) continue;
    int pocketed = ball.move(boundX, boundY);
    if (!pocketed) {
      ball.collide(balls, kBallCount);
    } else if (i >= 1) {
      ball.setNumber(-1);
      if (statusBar) {
        statusBar->markBall(i, -1);
        statusBar->buildBallRow();
      }
    } else {
      // The cue ball waits off the table, unmarked, until the shot is over.
      ball.setNumber(-1);
      ball.setVelocity(0, 0);
    }
  }
  // A ball set moving by a striker of higher index has not moved yet, and counts.
  for (int i = 0; i < kBallCount; ++i) {
    if (balls[i].isOnTable() && balls[i].moving) return 0;
  }
  if (!balls[0].isOnTable()) spotCueBall();
  return 1;
}

int BallRack::spotCueBall() {
  Ball& cue = balls[0];
  cue.setNumber(0);
  const float spotX = static_cast<float>(2.0 * quarter);
  const double spotY = 2.0 * eighth;
  cue.setPosition(spotX, static_cast<float>(spotY));
  // Down the table from the spot, a ball's width at a time, while the point is taken.
  for (int k = 1; touchesAnother(cue); ++k) {
    const double y = spotY - k * 2.25;
    if (y < kBallRadius) {
      cue.setPosition(spotX, static_cast<float>(spotY));
      break;
    }
    cue.setPosition(spotX, static_cast<float>(y));
  }
  return 0;
}

bool BallRack::touchesAnother(const Ball& ball) const {
  for (int i = 0; i < kBallCount; ++i) {
    if (i == ball.number || !balls[i].isOnTable()) continue;
    if (ball.distanceTo(balls[i]) <= 2.25) return true;
  }
  return false;
}

int BallRack::draw() {
  glTranslatef(0, 0, static_cast<float>(kBallRadius));
  for (int i = 0; i < kBallCount; ++i) {
    if (!balls[i].isOnTable()) continue;
    glPushMatrix();
    balls[i].draw();
    glPopMatrix();
  }
  return 0;
}

int BallRack::translateToBall(int index) {
  glTranslatef(balls[index].x, balls[index].y, balls[index].z);
  return 0;
}

int BallRack::kick(int index, float vx, float vy) {
  balls[index].setVelocity(vx, vy);
  return 0;
}

int BallRack::setDrawModes(int wire, int tex) {
  wireframe = wire;
  textured = tex;
  balls[0].setDrawModes(0, tex);
  for (int i = 1; i < kBallCount; ++i) balls[i].setDrawModes(wire, tex);
  return 0;
}

int BallRack::attachStatusBar(StatusBar* bar) {
  if (bar) statusBar = bar;
  return 0;
}
