// The counting pass never parses a number: it only classifies tokens by their first
// characters, which keeps it close to memory speed. Runs of plain lines go to
// PlainLineCounter; what it leaves is counted here token by token, with the same
// result.
#include "model/stretch_count.h"

#include <string>
#include <string_view>

#include "model/model_strings.h"
#include "model/name_index.h"
#include "model/plain_line_counter.h"
#include "model/text_scanner.h"

namespace zelbar_model {
namespace obj {

namespace {

// Counts the statements of the current window; `group` is the stretch's group entry
// current at the window's start, and at its end.
bool countWindow(Stretch& h, uint32_t& group) {
  TextScanner& s = h.scanner;
  s.setPosition(h.begin);
  const char* token;
  const char* tokenEnd;
  for (;;) {
    const char* p = s.position();
    if (p == s.begin() || p[-1] == '\n') {
      PlainLineCounter::Counts plain;
      s.setPosition(PlainLineCounter::count(p, h.stop, s.end(), kMaxCount - h.triangles, &plain));
      h.vertices += plain.vertices;
      h.normals += plain.normals;
      h.texCoords += plain.texCoords;
      h.triangles += plain.triangles;
      h.groupTriangles[group] += plain.triangles;
    }
    if (!s.nextKeyword(&token, &tokenEnd) || token >= h.stop) break;
    switch (token[0]) {
      case 'v':
        if (tokenEnd - token == 1) {
          ++h.vertices;
        } else if (token[1] == 'n') {
          ++h.normals;
        } else if (token[1] == 't') {
          ++h.texCoords;
        } else {
          h.error = std::string(kUnknownTokenPrefix) + " \"" +
                    messageName(std::string(token, tokenEnd)) + "\".";
          h.failed = true;
          return false;
        }
        s.skipLine();
        break;
      case 'm': {
        const char* begin;
        const char* end;
        s.restOfLine(&begin, &end);
        std::string name = lastOfTwoWords(begin, end);
        if (name.empty()) return fail(h, token, "material library line without a file name");
        h.libraries.push_back(name);
        break;
      }
      case 'u': {
        // Only the last one matters; it is kept as text, for the window goes.
        const char* begin;
        const char* end;
        s.restOfLine(&begin, &end);
        h.usesMaterial = true;
        h.lastMaterialUse.assign(begin, end);
        break;
      }
      case 'g': {
        const char* begin;
        const char* end;
        s.restOfLine(&begin, &end);
        std::string_view name = asCName(begin, end);
        group = h.groupIndex.find(name);
        if (group == NameIndex::kMissing) {
          group = static_cast<uint32_t>(h.groupNames.size());
          const std::string& kept = h.groupNameBytes.emplace_back(name);
          h.groupNames.push_back(kept);
          h.groupTriangles.push_back(0);
          h.groupIndex.addFirst(kept, group);
        }
        h.groupLines.push_back(group);
        break;
      }
      case 'f': {
        // Count the vertex words without reading their numbers. Plain faces are
        // counted by PlainLineCounter; what comes here is rare.
        uint64_t corners = 0;
        const char* p = s.position();
        const char* end = s.end();
        for (;;) {
          while (p < end && isBlank(*p)) ++p;
          if (!integerStart(p, end)) break;
          ++corners;
          while (p < end && !endsVertexWord(*p)) ++p;
        }
        s.setPosition(p);
        if (corners < 3) return fail(h, token, "face with fewer than three vertices");
        h.triangles += corners - 2;
        if (h.triangles > kMaxCount) return fail(h, token, "too many triangles");
        h.groupTriangles[group] += corners - 2;
        break;
      }
      default:  // comments and everything else
        s.skipLine();
        break;
    }
  }
  return true;
}

}  // namespace

bool countStretch(Stretch& h, bool startsFile) {
  uint32_t group = 0;
  h.groupNames.push_back("default");
  h.groupTriangles.push_back(0);
  if (startsFile) h.groupIndex.addFirst("default", 0);
  while (h.nextWindow()) {
    if (!countWindow(h, group)) return false;
  }
  h.lastGroup = group;
  return true;
}

}  // namespace obj
}  // namespace zelbar_model
