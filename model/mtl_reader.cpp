// Reading a Wavefront MTL library into a model's material table: a counting pass over
// the first token of every line, then a filling pass, both over the file in memory.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/model.h"
#include "model/model_strings.h"
#include "model/number_parser.h"
#include "model/text_file.h"
#include "model/text_scanner.h"

using zelbar_model::TextScanner;

namespace {

struct MtlReading {
  const std::string& path;
  TextScanner& scanner;
  std::string* error;
};

bool fail(const MtlReading& r, const char* at, const std::string& reason) {
  if (r.error) {
    *r.error = "glmReadMTL() failed: " + zelbar_model::messageName(r.path) + ":" + std::to_string(r.scanner.lineOf(at)) + ": " +
               reason + ".";
  }
  return false;
}

bool readFloats(const MtlReading& r, int n, float* out) {
  const char* token;
  const char* tokenEnd;
  for (int i = 0; i < n; ++i) {
    if (!r.scanner.nextToken(&token, &tokenEnd)) {
      return fail(r, r.scanner.position(), "the file ends where a number was expected");
    }
    float value;
    if (!zelbar_model::parseFloat(token, tokenEnd, &value)) {
      return fail(r, token, "\"" + zelbar_model::messageName(std::string(token, tokenEnd)) + "\" is not a number");
    }
    out[i] = value;
  }
  // Extra numbers on the line are not read as tokens of their own.
  r.scanner.skipLine();
  return true;
}

// A colour line (Ka, Kd, Ks): one number for all three components or three numbers,
// on the keyword's line, a comment allowed after them. The spectral ("spectral FILE
// [FACTOR]") and CIE ("xyz X Y Z") forms are skipped with a warning and leave the
// colour as it was.
bool readColour(const MtlReading& r, const char* keyword, const char* keywordEnd, float* rgb) {
  TextScanner& s = r.scanner;
  std::string name(keyword, keywordEnd);
  const char* token;
  const char* tokenEnd;
  float numbers[3];
  int read = 0;
  while (s.nextTokenOnLine(&token, &tokenEnd) && token[0] != '#') {
    std::string word(token, tokenEnd);
    if (read == 0 && (word == "spectral" || word == "xyz")) {
      zelbar_model::printLine("glmReadMTL(): " + zelbar_model::messageName(r.path) + ":" +
                              std::to_string(s.lineOf(keyword)) + ": \"" + zelbar_model::messageName(name) + " " + word + "\" colours are not supported; the colour is left as it was.");
      s.skipLine();
      return true;
    }
    if (read == 3) break;
    if (!zelbar_model::parseFloat(token, tokenEnd, &numbers[read])) {
      return fail(r, token, "\"" + zelbar_model::messageName(word) + "\" is not a number");
    }
    ++read;
  }
  s.skipLine();
  name = zelbar_model::messageName(name);
  if (read == 0) return fail(r, keyword, "\"" + name + "\" without a number");
  if (read == 2) return fail(r, keyword, "\"" + name + "\" with two numbers; it takes one or three");
  for (int i = 0; i < 3; ++i) rgb[i] = numbers[read == 1 ? 0 : i];
  return true;
}

void setDefaults(ObjMaterial* m) {
  const float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  const float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  std::memcpy(m->diffuseColor, diffuse, sizeof diffuse);
  std::memcpy(m->ambientColor, ambient, sizeof ambient);
  std::memcpy(m->specularColor, specular, sizeof specular);
  m->shininess = 65.0f;
}

void freeTable(ObjMaterial* table, uint32_t count) {
  if (!table) return;
  for (uint32_t i = 0; i < count; ++i) std::free(table[i].name);
  std::free(table);
}

// Counting pass: the number of materials the file names, the built-in default
// included, in *count; false (with the message) when there are too many.
bool countMaterials(const MtlReading& r, const char* fileEnd, uint64_t* count) {
  TextScanner& scanner = r.scanner;
  *count = 1;  // the built-in default
  const char* token;
  const char* tokenEnd;
  while (scanner.nextToken(&token, &tokenEnd)) {
    if (token[0] == 'n') ++*count;
    scanner.skipLine();
  }
  if (*count > 0xFFFFFF) return fail(r, fileEnd, "too many materials");
  return true;
}

// Filling pass: every statement from the start of the file into a table of `count`
// materials (entry 0 the default, already set); false (with the message) on an error.
bool fillTable(const MtlReading& r, ObjMaterial* table, uint64_t count) {
  TextScanner& scanner = r.scanner;
  scanner.rewind();
  uint32_t current = 0;
  bool ok = true;
  const char* token;
  const char* tokenEnd;
  while (ok && scanner.nextToken(&token, &tokenEnd)) {
    switch (token[0]) {
      case 'n': {
        const char* begin;
        const char* end;
        scanner.restOfLine(&begin, &end);
        if (current + 1 >= count) {
          ok = fail(r, token, "more materials than counted");
          break;
        }
        ++current;
        table[current].name = zelbar_model::copyString(zelbar_model::lastOfTwoWords(begin, end).c_str());
        break;
      }
      case 'N': {
        float shininess = 0;
        ok = readFloats(r, 1, &shininess);
        if (ok) {
          // The MTL exponent runs from 0 to 1000, OpenGL's from 0 to 128.
          shininess = static_cast<float>(shininess / 1000.0);
          shininess = static_cast<float>(shininess * 128.0);
          table[current].shininess = shininess;
        }
        break;
      }
      case 'K':
        if (tokenEnd - token >= 2 && token[1] == 'a') {
          ok = readColour(r, token, tokenEnd, table[current].ambientColor);
        } else if (tokenEnd - token >= 2 && token[1] == 'd') {
          ok = readColour(r, token, tokenEnd, table[current].diffuseColor);
        } else if (tokenEnd - token >= 2 && token[1] == 's') {
          ok = readColour(r, token, tokenEnd, table[current].specularColor);
        } else {
          scanner.skipLine();
        }
        break;
      default:  // comments and every other statement
        scanner.skipLine();
        break;
    }
  }
  return ok;
}

// Puts the new table in the model's place, releasing the old one.
void swapInTable(ObjModel* model, ObjMaterial* table, uint32_t count) {
  freeTable(model->materialArray, model->materialCount);
  model->materialArray = table;
  model->materialCount = count;
}

}  // namespace

int glmTryReadMTL(ObjModel* model, const char* name, std::string* error) {
  char* directory = glmPathDirectory(model->filePath ? model->filePath : "");
  std::string path = std::string(directory) + name;
  std::free(directory);
  zelbar_model::TextFile file;
  if (!file.open(path.c_str())) {
    if (error) *error = "glmReadMTL() failed: can't open material file \"" + zelbar_model::messageName(path) + "\".";
    return 0;
  }
  TextScanner scanner(file.begin(), file.end());
  MtlReading r{path, scanner, error};

  uint64_t count = 0;
  if (!countMaterials(r, file.end(), &count)) return 0;
  ObjMaterial* table = static_cast<ObjMaterial*>(std::calloc(count, sizeof(ObjMaterial)));
  if (!table) {
    fail(r, file.begin(), "out of memory");
    return 0;
  }
  for (uint64_t i = 0; i < count; ++i) setDefaults(&table[i]);
  table[0].name = zelbar_model::copyString("default");
  if (!fillTable(r, table, count)) {
    freeTable(table, static_cast<uint32_t>(count));
    return 0;
  }
  swapInTable(model, table, static_cast<uint32_t>(count));
  return 1;
}

void glmReadMTL(ObjModel* model, const char* name) {
  std::string error;
  if (!glmTryReadMTL(model, name, &error)) {
    zelbar_model::printErrorLine(error);
    std::exit(1);
  }
}
