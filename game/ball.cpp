// Ball physics and drawing. Every rebound, pocketing and contact plays its sound
// through the global sound player when there is one.
#include "game/ball.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <cmath>

#include "game/sound_player.h"
#include "game/table_measures.h"
#include "play/sound_files.h"
#include "views/texture_set.h"

namespace {

constexpr double kRadius = table_measures::kBallRadius;
constexpr double kContact = table_measures::kContactDistance;
constexpr double kPocketHalfWidth = 4.5;
constexpr double kFriction = 0.1;
constexpr double kStopThreshold = 0.5;

// The sounds a ball makes, under the data folder's names.
constexpr const char* kBumperSound = sound_files::kCushion;
constexpr const char* kSunkSound = sound_files::kPocket;
constexpr const char* kHitSound = sound_files::kBallContact;

void playSound(const char* path) {
  if (sound_player) sound_player->play(path);
}

// Degrees a ball rolls for a travel of v: v / 2 * pi * r * 360, in this order and
// truncated toward zero, about 636 degrees per table unit.
int rollFor(float v) { return static_cast<int>(static_cast<double>(v) / 2 * 3.14159265 * kRadius * 360); }

bool isMoving(float vx, float vy) {
  return std::fabs(static_cast<double>(vx)) + std::fabs(static_cast<double>(vy)) > kStopThreshold;
}

// Whether a ball at offset (fx, fy) from another ball's centre moves toward that centre
// with velocity (wx, wy): a positive component along the line to it.
bool movesToward(double fx, double fy, double wx, double wy) { return fx * wx + fy * wy < 0; }

// The fraction of a move from `from` by v at which it reaches `line`, held to 0..1 (a
// rebound found by the rounded move may lie a rounding beyond it).
double fractionTo(double line, double from, double v) {
  return v == 0 ? 0 : std::fmin(std::fmax((line - from) / v, 0.0), 1.0);
}

// Where the path of ball's last step first meets another ball on the table: the first
// point, piece by piece through the step's rebounds, that lies within contact distance
// of a ball and from which the ball moves toward it. That is where the piece first
// enters the ball's reach or, for a ball already in reach where the piece begins, that
// beginning. Contacts are tested nowhere else, so a fast ball neither passes through a
// ball in between nor ends a step inside one. Returns the index of the ball met (lowest
// index on a tie), with the meeting point in (*stopX, *stopY) and, in (*signX, *signY),
// 1 or -1 for whether the velocity on that piece had the sign of the ball's velocity now
// or the one before a rebound; -1 when the path meets no ball.
int pathStop(const Ball& ball, const Ball* balls, int count, double* stopX, double* stopY,
             int* signX, int* signY) {
  const double sx = ball.startX;
  const double sy = ball.startY;
  const bool turnsX = ball.reboundX != 0;
  const bool turnsY = ball.reboundY != 0;
  // The velocity the ball set out with, before its rebounds.
  const double vx = ball.stepVx;
  const double vy = ball.stepVy;
  // Where along the unfolded move each rebound falls, as a fraction of it; a ball that
  // ends exactly on a cushion line turns there even when it did not move across.
  const double atX = turnsX ? fractionTo(ball.reboundX, sx, vx) : 2;
  const double atY = turnsY ? fractionTo(ball.reboundY, sy, vy) : 2;

  // Corners of the path: its start, the rebound points in the order met, its end.
  double cornerX[4] = {sx, 0, 0, 0};
  double cornerY[4] = {sy, 0, 0, 0};
  bool doneX[4] = {false, false, false, false};  // the x rebound lies behind piece k
  bool doneY[4] = {false, false, false, false};
  int pieces = 0;
  bool passedX = false, passedY = false;
  for (int turn = 0; turn < 2; ++turn) {
    const bool nextX = !passedX && turnsX && (passedY || !turnsY || atX <= atY);
    const bool nextY = !nextX && !passedY && turnsY;
    if (!nextX && !nextY) break;
    doneX[pieces] = passedX;
    doneY[pieces] = passedY;
    ++pieces;
    if (nextX) {
      const double py = sy + atX * vy;
      cornerX[pieces] = ball.reboundX;
      cornerY[pieces] = passedY ? 2.0 * ball.reboundY - py : py;
      passedX = true;
    } else {
      const double px = sx + atY * vx;
      cornerX[pieces] = passedX ? 2.0 * ball.reboundX - px : px;
      cornerY[pieces] = ball.reboundY;
      passedY = true;
    }
  }
  doneX[pieces] = passedX;
  doneY[pieces] = passedY;
  ++pieces;
  cornerX[pieces] = ball.x;
  cornerY[pieces] = ball.y;

  for (int k = 0; k < pieces; ++k) {
    const double px = cornerX[k];
    const double py = cornerY[k];
    const double dx = cornerX[k + 1] - px;
    const double dy = cornerY[k + 1] - py;
    const double wx = doneX[k] ? -vx : vx;
    const double wy = doneY[k] ? -vy : vy;
    const double a = dx * dx + dy * dy;
    // A ball farther than this from the piece's start cannot come within contact distance
    // of any point of it; the spare unit is far beyond the rounding of the roots below,
    // so skipping such balls early leaves every result as the full test would give it.
    const double farther = std::sqrt(a) + kContact + 1;
    const double fartherSquared = farther * farther;
    int first = -1;
    double firstT = 0;
    for (int i = 0; i < count; ++i) {
      if (i == ball.number || !balls[i].isOnTable()) continue;
      const double fx = px - balls[i].x;
      const double fy = py - balls[i].y;
      const double ff = fx * fx + fy * fy;
      if (ff > fartherSquared) continue;
      const double c = ff - kContact * kContact;
      double t = 0;
      if (c <= 0) {
        if (!movesToward(fx, fy, wx, wy)) continue;
      } else {
        if (a == 0) continue;
        const double b = 2 * (fx * dx + fy * dy);
        const double discriminant = b * b - 4 * a * c;
        if (discriminant < 0) continue;
        t = (-b - std::sqrt(discriminant)) / (2 * a);
        if (t < 0 || t > 1) continue;
      }
      if (first < 0 || t < firstT) {
        first = i;
        firstT = t;
      }
    }
    if (first >= 0) {
      *stopX = px + firstT * dx;
      *stopY = py + firstT * dy;
      *signX = doneX[k] == turnsX ? 1 : -1;
      *signY = doneY[k] == turnsY ? 1 : -1;
      return first;
    }
  }
  return -1;
}

// Hands ball's velocity (vx, vy) to ball struck and stops ball where it is; every other
// ball within reach of it is stopped too, as the second ball in reach always was.
void handOver(Ball& ball, Ball* balls, int count, int struck, float vx, float vy) {
  balls[struck].setVelocity(vx, vy);
  ball.vx = 0;
  ball.vy = 0;
  playSound(kHitSound);
  for (int i = 0; i < count; ++i) {
    if (i == ball.number || i == struck || !balls[i].isOnTable()) continue;
    if (ball.distanceTo(balls[i]) <= kContact) {
      balls[i].setVelocity(0, 0);
      playSound(kHitSound);
    }
  }
}

}  // namespace

Ball::Ball() : list(0) { reset(0, 0, 0); }

int Ball::reset(int n, int wire, int tex) {
  moving = 0;
  wireframe = n != 0 ? wire : 0;
  textured = tex;
  number = n;
  onTable = 1;
  setColor(0.8f, 0.8f, 0.8f, 1.0f);
  rollX = 0;
  rollY = 0;
  x = y = z = 0;
  vx = vy = 0;
  startX = startY = 0;
  stepVx = stepVy = 0;
  reboundX = reboundY = 0;
  return 0;
}

int Ball::buildList() {
  GLUquadric* quadric = gluNewQuadric();
  list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  gluQuadricNormals(quadric, GLU_SMOOTH);
  gluQuadricTexture(quadric, GL_TRUE);
  gluSphere(quadric, kRadius, 20, 16);
  glEndList();
  gluDeleteQuadric(quadric);
  return 0;
}

int Ball::setDrawModes(int wire, int tex) {
  wireframe = wire;
  textured = tex;
  return 0;
}

int Ball::setColor(float r, float g, float b, float a) {
  color[0] = r;
  color[1] = g;
  color[2] = b;
  color[3] = a;
  return 0;
}

int Ball::setRgb(const float* rgb) {
  color[0] = rgb[0];
  color[1] = rgb[1];
  color[2] = rgb[2];
  return 0;
}

int Ball::setPosition(float px, float py) {
  x = px;
  y = py;
  z = 0;
  return 0;
}

int Ball::setNumber(int n) {
  if (n >= 0) {
    onTable = 1;
    number = n;
  } else {
    onTable = 0;
    moving = 0;
  }
  return number;
}

int Ball::setVelocity(float newVx, float newVy) {
  vx = newVx;
  vy = newVy;
  moving = isMoving(vx, vy) ? 1 : 0;
  return moving;
}

int Ball::isOnTable() const { return onTable; }

float Ball::distanceTo(const Ball& other) const {
  double dx = static_cast<double>(other.x) - x;
  double dy = static_cast<double>(other.y) - y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

int Ball::move(int maxX, int maxY) {
  startX = x;
  startY = y;
  stepVx = vx;
  stepVy = vy;
  reboundX = 0;
  reboundY = 0;
  x = static_cast<float>(static_cast<double>(x) + vx);
  rollX = (rollX + rollFor(vx)) % 360;

  // Only the side cushions have pockets; which one is near is decided by the half.
  const int half = maxX / 2;
  const bool atSide = x > half ? x >= maxX : x <= kRadius;
  if (atSide && checkPocket(maxY)) return 1;

  if (x >= maxX) {
    vx = -vx;
    x = static_cast<float>(maxX - (static_cast<double>(x) - maxX));
    reboundX = static_cast<float>(maxX);
    playSound(kBumperSound);
  } else if (x <= kRadius) {
    vx = -vx;
    x = static_cast<float>(kRadius + (kRadius - x));
    reboundX = static_cast<float>(kRadius);
    playSound(kBumperSound);
  }

  y = static_cast<float>(static_cast<double>(y) + vy);
  rollY = (rollY + rollFor(vy)) % 360;

  if (y >= maxY) {
    vy = -vy;
    y = static_cast<float>(maxY - (static_cast<double>(y) - maxY));
    reboundY = static_cast<float>(maxY);
    playSound(kBumperSound);
  } else if (y <= kRadius) {
    vy = -vy;
    y = static_cast<float>(kRadius + (kRadius - y));
    reboundY = static_cast<float>(kRadius);
    playSound(kBumperSound);
  }
  return 0;
}

int Ball::checkPocket(int maxY) {
  const int middle = maxY / 2;
  const double py = y;
  const bool inPocket = py < kPocketHalfWidth || py > maxY - kPocketHalfWidth ||
                        (middle - kPocketHalfWidth < py && py < middle + kPocketHalfWidth);
  if (!inPocket) return 0;
  playSound(kSunkSound);
  return 1;
}

int Ball::strikeInReach(Ball* balls, int count) {
  int struck = -1;
  for (int i = 0; i < count && struck < 0; ++i) {
    if (i == number || !balls[i].isOnTable()) continue;
    const double fx = static_cast<double>(x) - balls[i].x;
    const double fy = static_cast<double>(y) - balls[i].y;
    if (fx * fx + fy * fy - kContact * kContact <= 0 && movesToward(fx, fy, vx, vy)) struck = i;
  }
  if (struck < 0) return 0;
  startX = x;
  startY = y;
  stepVx = 0;
  stepVy = 0;
  reboundX = 0;
  reboundY = 0;
  vx = static_cast<float>(vx - vx * kFriction);
  vy = static_cast<float>(vy - vy * kFriction);
  handOver(*this, balls, count, struck, vx, vy);
  moving = 0;
  return 1;
}

int Ball::collide(Ball* balls, int count) {
  double stopX = 0;
  double stopY = 0;
  int signX = 1;
  int signY = 1;
  const int struck = pathStop(*this, balls, count, &stopX, &stopY, &signX, &signY);

  vx = static_cast<float>(vx - vx * kFriction);
  vy = static_cast<float>(vy - vy * kFriction);

  if (struck >= 0) {
    // Back to where the path met the struck ball, which leaves with the velocity the
    // ball had there: before a rebound that lies beyond, the one it had before it.
    x = static_cast<float>(stopX);
    y = static_cast<float>(stopY);
    handOver(*this, balls, count, struck, signX < 0 ? -vx : vx, signY < 0 ? -vy : vy);
  }

  moving = isMoving(vx, vy) ? 1 : 0;
  if (!moving) {
    vx = 0;
    vy = 0;
  }
  return moving;
}

int Ball::draw() {
  glTranslatef(x, y, z);
  glRotatef(static_cast<float>(rollX), 1, 0, 0);
  glRotatef(static_cast<float>(rollY), 0, 1, 0);
  // Without a texture set (no pictures loaded) a textured ball shows its colour.
  if (textured && number != 0 && texture_set) {
    glEnable(GL_TEXTURE_2D);
    texture_set->bind(GL_TEXTURE_2D, number);
  } else {
    glColor4fv(color);
  }
  if (wireframe) {
    glutWireSphere(kRadius, 20, 16);
  } else {
    glCallList(list);
  }
  glDisable(GL_TEXTURE_2D);
  return 0;
}
