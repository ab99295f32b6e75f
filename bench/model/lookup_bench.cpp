// Name lookups while reading: a model with many distinct groups (read at two sizes, to
// show the time grows linearly with the count) and one that switches materials often
// among many. Usage: model_lookup_bench [GROUPS] [SWITCHES] [MATERIALS]
// (defaults 100000, 100000, 10000); the smaller group model has half the groups.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "model/model.h"
#include "tests/support/bench_arguments.h"

namespace {

std::string scratchDirectory() {
  char pattern[] = "/tmp/zelbar-lookup-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  return made;
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// One triangle per group, every group a new name.
std::string groupsModel(long groups) {
  std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  for (long g = 0; g < groups; ++g) text += "g part_" + std::to_string(g) + "\nf 1 2 3\n";
  return text;
}

// One whole read of the file, in seconds.
double readOnce(const std::string& path, uint32_t* groupCount) {
  auto start = std::chrono::steady_clock::now();
  std::string error;
  ObjModel* model = glmTryReadOBJ(path.c_str(), &error);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!model) {
    std::fprintf(stderr, "model_lookup_bench: %s\n", error.c_str());
    std::exit(1);
  }
  *groupCount = model->groupCount;
  glmFreeModel(model);
  return seconds;
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Arguments args(
      argc, argv,
      "usage: model_lookup_bench [GROUPS [SWITCHES [MATERIALS]]]\n"
      "Times reading a model of GROUPS distinct groups (100000) against one of half as many,\n"
      "and one of SWITCHES material uses (100000) among MATERIALS materials (10000); the\n"
      "models are written to a scratch folder in /tmp and removed afterwards.\n",
      0, 3);
  // Half the groups must still be one group at least.
  const long groups = static_cast<long>(args.number(0, 100000, 2, 100000000));
  const long switches = static_cast<long>(args.number(1, 100000, 1, 100000000));
  const long materials = static_cast<long>(args.number(2, 10000, 1, 100000000));
  const int runs = 11;
  std::string dir = scratchDirectory();

  std::string half = dir + "/half.obj", full = dir + "/full.obj";
  writeFile(half, groupsModel(groups / 2));
  writeFile(full, groupsModel(groups));
  // Alternated, so that both sizes see the same load on the machine.
  uint32_t halfGroups = 0, fullGroups = 0;
  std::vector<double> halfTimes, fullTimes;
  for (int i = 0; i < runs; ++i) {
    halfTimes.push_back(readOnce(half, &halfGroups));
    fullTimes.push_back(readOnce(full, &fullGroups));
  }
  double halfTime = median(halfTimes), fullTime = median(fullTimes);
  std::printf("read %u groups: %.4f s; %u groups: %.4f s (medians of %d alternated reads); ratio %.2f (below 2: %s)\n",
              halfGroups - 1, halfTime, fullGroups - 1, fullTime, runs, fullTime / halfTime,
              fullTime < 2 * halfTime ? "yes" : "NO");

  std::string library;
  for (long m = 0; m < materials; ++m) library += "newmtl mat_" + std::to_string(m) + "\nKd 0.5\n";
  writeFile(dir + "/switch.mtl", library);
  std::string text = "mtllib switch.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n";
  std::mt19937 random(5);
  std::uniform_int_distribution<long> pick(0, materials - 1);
  for (long s = 0; s < switches; ++s) text += "usemtl mat_" + std::to_string(pick(random)) + "\nf 1 2 3\n";
  writeFile(dir + "/switch.obj", text);
  uint32_t ignored = 0;
  std::vector<double> switchTimes;
  for (int i = 0; i < runs; ++i) switchTimes.push_back(readOnce(dir + "/switch.obj", &ignored));
  double switchTime = median(switchTimes);
  std::printf("read %ld material uses among %ld materials: %.4f s (median of %d reads)\n", switches, materials,
              switchTime, runs);

  for (const char* name : {"/half.obj", "/full.obj", "/switch.obj", "/switch.mtl"}) std::remove((dir + name).c_str());
  std::remove(dir.c_str());
  return 0;
}
