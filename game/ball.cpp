// Ball physics and drawing. Every rebound, pocketing and contact plays its sound
// through the global sound player when there is one.
#include "game/ball.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <cmath>

#include "game/sound_player.h"
#include "game/table_measures.h"
#include "views/texture_set.h"

namespace {

constexpr double kRadius = table_measures::kBallRadius;
constexpr double kContact = table_measures::kContactDistance;
constexpr double kPocketHalfWidth = 4.5;
constexpr double kFriction = 0.1;
constexpr double kStopThreshold = 0.5;

// The sounds a ball makes, under the data folder's names.
constexpr char kBumperSound[] = "data/bumper.wav";
constexpr char kSunkSound[] = "data/sunk_ball.wav";
constexpr char kHitSound[] = "data/ball_hit.wav";

void playSound(const char* path) {
  if (sound_player) sound_player->play(path);
}

// Degrees a ball rolls for a travel of v: v / 2 * pi * r * 360, in this order and
// truncated toward zero, about 636 degrees per table unit.
int rollFor(float v) { return static_cast<int>(static_cast<double>(v) / 2 * 3.14159265 * kRadius * 360); }

bool isMoving(float vx, float vy) {
  return std::fabs(static_cast<double>(vx)) + std::fabs(static_cast<double>(vy)) > kStopThreshold;
}

// Where the straight path of ball's last step, from (startX, startY) to (x, y), first
// comes within contact distance of another ball on the table. Contacts are otherwise
// tested only where a step ends, so a fast ball would pass through a ball in between.
// Returns the index of the ball to stop at, with the fraction of the path in *stopAt,
// or -1 when no ball on the path is passed through, so that the ordinary contact pass
// sees every touch. A ball whose reach the step started in is left to that pass.
int pathStop(const Ball& ball, const Ball* balls, int count, double* stopAt) {
  const double sx = ball.startX;
  const double sy = ball.startY;
  const double dx = static_cast<double>(ball.x) - sx;
  const double dy = static_cast<double>(ball.y) - sy;
  const double a = dx * dx + dy * dy;
  if (a == 0) return -1;
  // A ball farther than this from the start cannot come within contact distance of any
  // point of the path; the spare unit is far beyond the rounding of the roots below, so
  // skipping such balls early leaves every result as the full test would give it.
  const double farther = std::sqrt(a) + kContact + 1;
  const double fartherSquared = farther * farther;
  int first = -1;
  double firstT = 0;
  bool passedThrough = false;
  for (int i = 0; i < count; ++i) {
    if (i == ball.number || !balls[i].isOnTable()) continue;
    const double fx = sx - balls[i].x;
    const double fy = sy - balls[i].y;
    const double ff = fx * fx + fy * fy;
    if (ff > fartherSquared) continue;
    const double c = ff - kContact * kContact;
    if (c <= 0) continue;
    const double b = 2 * (fx * dx + fy * dy);
    const double discriminant = b * b - 4 * a * c;
    if (discriminant < 0) continue;
    const double t = (-b - std::sqrt(discriminant)) / (2 * a);
    if (t < 0 || t > 1) continue;
    if (ball.distanceTo(balls[i]) > kContact) passedThrough = true;
    if (first < 0 || t < firstT) {
      first = i;
      firstT = t;
    }
  }
  if (!passedThrough) return -1;
  *stopAt = firstT;
  return first;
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
  x = static_cast<float>(static_cast<double>(x) + vx);
  rollX = (rollX + rollFor(vx)) % 360;

  // Only the side cushions have pockets; which one is near is decided by the half.
  const int half = maxX / 2;
  const bool atSide = x > half ? x >= maxX : x <= kRadius;
  if (atSide && checkPocket(maxY)) return 1;

  if (x >= maxX) {
    vx = -vx;
    x = static_cast<float>(maxX - (static_cast<double>(x) - maxX));
    playSound(kBumperSound);
  } else if (x <= kRadius) {
    vx = -vx;
    x = static_cast<float>(kRadius + (kRadius - x));
    playSound(kBumperSound);
  }

  y = static_cast<float>(static_cast<double>(y) + vy);
  rollY = (rollY + rollFor(vy)) % 360;

  if (y >= maxY) {
    vy = -vy;
    y = static_cast<float>(maxY - (static_cast<double>(y) - maxY));
    playSound(kBumperSound);
  } else if (y <= kRadius) {
    vy = -vy;
    y = static_cast<float>(kRadius + (kRadius - y));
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

int Ball::collide(Ball* balls, int count) {
  vx = static_cast<float>(vx - vx * kFriction);
  vy = static_cast<float>(vy - vy * kFriction);

  double t = 0;
  const int struck = pathStop(*this, balls, count, &t);
  if (struck >= 0) {
    // Back to where the path first reached the struck ball; a ball within reach of
    // that point is stopped, as the contact pass stops a second ball in reach.
    x = static_cast<float>(startX + t * (static_cast<double>(x) - startX));
    y = static_cast<float>(startY + t * (static_cast<double>(y) - startY));
    balls[struck].setVelocity(vx, vy);
    vx = 0;
    vy = 0;
    playSound(kHitSound);
    for (int i = 0; i < count; ++i) {
      if (i == number || i == struck || !balls[i].isOnTable()) continue;
      if (distanceTo(balls[i]) <= kContact) {
        balls[i].setVelocity(0, 0);
        playSound(kHitSound);
      }
    }
  } else {
    // The whole velocity goes to the first ball touched; any later one in reach
    // receives the (then zero) velocity and stops.
    for (int i = 0; i < count; ++i) {
      if (i == number || !balls[i].isOnTable()) continue;
      if (distanceTo(balls[i]) <= kContact) {
        balls[i].setVelocity(vx, vy);
        vx = 0;
        vy = 0;
        playSound(kHitSound);
      }
    }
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
