// A model file that another program cuts short and writes again while it is read must
// give a model of the file as it was at some moment or a read error, never a signal
// (a mapped file ends the process with SIGBUS at a page past its new end). The writer
// cuts the file to a quarter of its faces and writes the rest back, so at any moment
// it is the first part of the whole, at least that quarter long.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "model/model.h"
#include "tests/support/temp_dir.h"

using zelbar_test::TempDir;

namespace {

TEST(ChangingFile, CutShortWhileReadGivesAWholeStateOrTheReadError) {
  TempDir dir;
  const std::string header = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  std::string full = header;
  for (int i = 0; i < 400000; ++i) full += "f 1 2 3\n";
  const size_t cut = header.size() + 100000 * 8;  // a line start: 100,000 faces stay
  const std::string path = dir.write("changing.obj", full);

  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::atomic<bool> stop{false};
  std::atomic<int> cuts{0};
  std::thread writer([&] {
    while (!stop) {
      if (ftruncate(fd, static_cast<off_t>(cut)) != 0) break;
      if (pwrite(fd, full.data() + cut, full.size() - cut, static_cast<off_t>(cut)) !=
          static_cast<ssize_t>(full.size() - cut)) {
        break;
      }
      ++cuts;
    }
  });

  int models = 0, errors = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  for (int reads = 0; reads < 400 && std::chrono::steady_clock::now() < until; ++reads) {
    std::string error;
    ObjModel* model = glmTryReadOBJThreads(path.c_str(), 1 + reads % 2, &error);
    if (!model) {
      // The size changed while the file was read, or it was read as it stood with its
      // last line cut in the middle.
      EXPECT_EQ(error.rfind("glmReadOBJ() failed: ", 0), 0u) << error;
      ++errors;
      continue;
    }
    EXPECT_EQ(model->vertexCount, 3u);
    EXPECT_GE(model->triangleCount, 100000u);
    EXPECT_LE(model->triangleCount, 400000u);
    ++models;
    glmFreeModel(model);
  }
  stop = true;
  writer.join();
  close(fd);
  EXPECT_GT(cuts.load(), 0) << "the file was never cut while it was read";
  EXPECT_GT(models + errors, 0);
  std::printf("%d models and %d read errors while the file was cut %d times\n", models, errors, cuts.load());
}

}  // namespace
