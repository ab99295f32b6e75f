// The Zelbar model library: Wavefront OBJ models with MTL materials kept as one plain
// record, read, fitted, measured, given normals and texture coordinates, drawn into
// OpenGL, written back and welded. Free functions over plain records; every array,
// string and group reachable from an ObjModel belongs to it and goes with glmFreeModel.
//
// Conventions that hold for every function below unless its own lines say otherwise:
// - Pointer arguments must not be null; a `std::string* error` may be null (the message
//   is then dropped).
// - Warnings are one line each on the standard output, starting with the function's
//   name ("glmDraw() warning: ..."); the model stays usable. Failures of the variants
//   that end the process are one line on the standard error stream, then exit status 1.
// - Out of memory: the readers fail as they do on a bad file, with the message
//   "out of memory". Geometry and welding print "NAME() failed: out of memory." on the
//   standard error stream and leave the model as it was.
// - Positions are in the file's own units ("model units") until glmFitUnit or
//   glmScaleModel change them; angles are in degrees.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Mode flags for drawing and writing, combined with bitwise or.
enum : unsigned {
  MODEL_NONE = 0,      // positions only
  MODEL_FLAT = 1,      // one facet normal per triangle
  MODEL_SMOOTH = 2,    // a normal per corner
  MODEL_TEXTURE = 4,   // a texture coordinate per corner
  MODEL_COLOR = 8,     // the group material's diffuse colour with GL_COLOR_MATERIAL
  MODEL_MATERIAL = 16  // the group's material through glMaterial
};

// One triangle; every index is 1-based into the model's matching array.
struct ObjTriangle {
  uint32_t vertexIndex[3];    // positions, in the file's winding order
  uint32_t normalIndex[3];    // normals (0 when the face carried none)
  uint32_t texCoordIndex[3];  // texture coordinates (0 when the face carried none)
  uint32_t facetNormalIndex;  // facet normal, set by glmMakeFacetNormals
};

// A named run of triangles sharing one material; groups form a singly linked list.
struct ObjGroup {
  char* name;                 // owned; a group line's name keeps its leading blank
  uint32_t triangleCount;     // entries in triangleIndices
  uint32_t* triangleIndices;  // owned; 0-based indices into triangleArray, file order
  uint32_t materialIndex;     // index into materialArray
  ObjGroup* next;             // next older group, null after the built-in "default"
};

// One material of the MTL library; colours are RGBA, shininess on OpenGL's 0..128 scale.
struct ObjMaterial {
  char* name;  // owned
  float diffuseColor[4];
  float ambientColor[4];
  float specularColor[4];
  float shininess;
};

// A whole model. Attribute arrays are 1-based (slot 0 is allocated and zero).
struct ObjModel {
  char* filePath;         // owned copy of the path it was read from
  char* materialLibrary;  // owned name from the last material-library line, or null
  uint32_t vertexCount;
  float* vertexArray;  // owned; (vertexCount + 1) x 3 floats
  uint32_t normalCount;
  float* normalArray;  // owned; (normalCount + 1) x 3 floats, or null
  uint32_t texCoordCount;
  float* texCoordArray;  // owned; (texCoordCount + 1) x 2 floats, or null
  uint32_t facetNormalCount;
  float* facetNormalArray;  // owned; (facetNormalCount + 1) x 3 floats, or null
  uint32_t triangleCount;
  ObjTriangle* triangleArray;  // owned; triangleCount records, 0-based
  uint32_t materialCount;
  ObjMaterial* materialArray;  // owned; entry 0 is the built-in "default", or null
  uint32_t groupCount;
  ObjGroup* groupList;  // owned; newest group first, the built-in "default" last
};

// ---- Reading (obj_reader.cpp, mtl_reader.cpp) ----

// Reads an OBJ file (and the MTL library it names). On any failure prints the reason
// and ends the process with status 1. The caller owns the result (glmFreeModel).
ObjModel* glmReadOBJ(const char* path);

// Reads an OBJ file like glmReadOBJ but reports failure instead of exiting: returns
// null and puts a one-line message (naming file and line where there is one) into
// *error. Warnings still print. The caller owns the result. The file is read twice, a
// window at a time, never held whole; one that is written to while it is read fails
// as one that can't be opened does.
ObjModel* glmTryReadOBJ(const char* path, std::string* error);

// glmTryReadOBJ with a choice of threads: 1 reads on the caller's thread only, 2 splits
// the file in two halves read side by side (even a small file), 0 decides as
// glmTryReadOBJ does: two threads for files of 4 MB and more on a machine with two
// cores or more, unless the environment variable ZELBAR_READ_THREADS is "1" (or "2").
// The model is the same, bit for bit, whatever the choice.
ObjModel* glmTryReadOBJThreads(const char* path, int threads, std::string* error);

// Reads an OBJ model from the `size` bytes at `text` (the caller keeps them; they need
// no NUL after them), as glmTryReadOBJ reads a file: `name` stands for the file's path,
// in messages and in filePath, and the MTL library is looked for in its folder ("" or
// a name without "/": the working directory). For a model that comes from a pipe or
// the standard input. The caller owns the result.
ObjModel* glmTryReadOBJText(const char* name, const char* text, size_t size, std::string* error);

// Releases the model and everything it owns; null is allowed.
void glmFreeModel(ObjModel* model);

// Index of the first material with exactly this name; prints a warning line
// (glmFindMaterial():  can't find material "NAME".) and returns 0, the built-in
// default, when there is none.
uint32_t glmFindMaterial(ObjModel* model, const char* name);

// The first group with exactly this name, or null. The model keeps ownership.
ObjGroup* glmLookupGroup(ObjModel* model, const char* name);

// The group with this name, created at the head of the list when absent.
ObjGroup* glmEnsureGroup(ObjModel* model, const char* name);

// New string (release with free) holding the path up to and including its last "/",
// or "" when it has none.
char* glmPathDirectory(const char* path);

// Reads the MTL library `name` from the model's directory into a fresh material table
// (replacing the old one). On failure prints the reason and exits with status 1.
void glmReadMTL(ObjModel* model, const char* name);

// Like glmReadMTL but returns 0 and a one-line message in *error on failure (the
// material table is then left as it was); returns 1 on success.
int glmTryReadMTL(ObjModel* model, const char* name, std::string* error);

// ---- Geometry (geometry.cpp) ----

// out = u x w (three floats each).
void glmCrossProduct(const float* u, const float* w, float* out);
// Makes the vector unit length in place; a zero or non-finite vector becomes (0, 0, 0).
void glmNormalizeVector(float* v);
// a . b of two three-float vectors.
float glmDotProduct(const float* a, const float* b);
// |f|.
float glmAbsValue(float f);
// b when b is greater than a, else a.
float glmLargerOf(float a, float b);

// Centres the model per axis and scales it to span 2 along its longest axis; returns
// the factor applied (1 when the model has no size to scale).
float glmFitUnit(ObjModel* model);
// Writes the size of the model's box along x, y and z (|largest| + |smallest|) to
// out[3], model units; zeros for a model without positions.
void glmExtents(ObjModel* model, float* out);
// Multiplies every position by factor (the game uses 55.1: table units per fitted unit).
void glmScaleModel(ObjModel* model, float factor);
// Reverses every triangle's winding and negates facet and vertex normals.
void glmFlipWinding(ObjModel* model);
// Rebuilds facetNormalArray: one unit normal per triangle from its corners, counter-
// clockwise corners facing the viewer; a degenerate triangle gets (0, 0, 0).
void glmMakeFacetNormals(ObjModel* model);
// Rebuilds normalArray with crease-angle smoothing: at each position, the facets within
// `angle` degrees of the newest triangle's facet share their average, the others keep
// their own (typical angle 90, as the game uses). Builds facet normals first when the
// model has none. A position no triangle uses prints "glmVertexNormals(): vertex w/o a
// triangle" on the standard error stream.
void glmVertexNormals(ObjModel* model, float angle);
// Rebuilds texCoordArray as a planar projection of the positions along y: x and z
// fitted to 0..1 round the model's centre.
void glmMapLinear(ObjModel* model);
// Rebuilds texCoordArray as a spherical mapping of the vertex normals. Without normals
// it does nothing but print a warning: the texture coordinates stay as they are.
void glmMapSphere(ObjModel* model);

// ---- Drawing (drawing.cpp, library zelbar_model_drawing); needs a current OpenGL context ----

// Issues the model as GL_TRIANGLES group by group with the attributes of mode. A flag
// whose data the model lacks is dropped with a warning, and so is the weaker of two
// that conflict (FLAT under SMOOTH, COLOR under MATERIAL). OpenGL state it changes and
// leaves changed: with MODEL_COLOR it enables GL_COLOR_MATERIAL (colour tracking) and
// sets the current colour to each group's diffuse colour; with MODEL_MATERIAL (and no
// COLOR) it disables GL_COLOR_MATERIAL and sets the front-and-back ambient, diffuse,
// specular and shininess to each group's material; with neither it leaves colour
// tracking alone. The current normal and texture coordinate are those of the last
// corner drawn.
void glmDraw(ObjModel* model, unsigned mode);
// Records glmDraw(model, mode) in a new display list and returns its name; the state
// changes above then happen each time the list is called, the warnings once, now. The
// caller owns the list and deletes it with glDeleteLists(list, 1). Returns 0, and
// records and draws nothing, when OpenGL has no list name to give.
unsigned glmCompileList(ObjModel* model, unsigned mode);

// ---- Writing (writer.cpp) ----

// Writes the model as an OBJ file; mode picks the attributes written, with the same
// warnings and drops as glmDraw ("glmWriteOBJ() warning: ..."). With MODEL_MATERIAL
// it also writes the MTL library beside path, under the model's library name reduced
// to its last path component ("../art/table.mtl" becomes "table.mtl"), so neither the
// library line nor the file can point outside path's folder; a name with nothing left
// ("", ".", "..", or ending in "/") writes no library. On a file that can't be opened
// or written it prints the reason and exits with status 1.
void glmWriteOBJ(ObjModel* model, const char* path, unsigned mode);
// Writes the material table to `name`, reduced to its last path component as above,
// beside the OBJ path; exits with status 1 when the file can't be opened.
void glmWriteMTL(ObjModel* model, const char* objPath, const char* name);
// Like glmWriteOBJ but returns 0 and a message in *error on failure, 1 on success.
int glmTryWriteOBJ(ObjModel* model, const char* path, unsigned mode, std::string* error);
// Like glmWriteMTL but returns 0 and a message in *error on failure, 1 on success.
int glmTryWriteMTL(ObjModel* model, const char* objPath, const char* name, std::string* error);

// The OBJ text of glmWriteOBJ, written to an open stream the caller owns (a file it
// opened, a temporary file, the standard output), with the same warnings; returns
// the mode written once the warnings have dropped what the model lacks. With
// MODEL_MATERIAL left in it and a library name, the text names the library (its last
// path component, as above) but the library itself is not written: glmWriteMTLText
// does that. Write errors stay on the stream (ferror) for the caller to check.
unsigned glmWriteOBJText(ObjModel* model, FILE* file, unsigned mode);
// The MTL text of glmWriteMTL, written to an open stream the caller owns; errors as
// for glmWriteOBJText.
void glmWriteMTLText(ObjModel* model, FILE* file);

// ---- Messages (model_strings.cpp) ----

// A name (a path, a token, a material) as the library's messages quote it, for a
// program's own messages about the same files: printable ASCII and whole UTF-8
// characters as they are, a backslash as "\\", every other byte (NUL, ESC and the
// other control bytes, C1 controls, broken UTF-8) as "\xHH". Longer than 80 bytes
// so escaped, it loses its middle ("…", the character U+2026, in its place): the start
// and the last path component stay when that component takes at most 60 bytes, else
// the last 40 bytes; no character or escape is cut.
std::string glmMessageName(std::string_view name);

// ---- Welding (weld.cpp) ----

// Merges positions that match within tolerance (model units, box test: every axis
// strictly closer; the first kept wins) and renumbers the triangles; returns the number
// of positions removed. A tolerance of 0 or less (or NaN) merges nothing. Out of
// memory: returns 0 and leaves the model as it was.
uint32_t glmMergeVertices(ObjModel* model, float tolerance);
// Welds a 1-based array of *count positions: returns a new 1-based array (release with
// free) of the kept positions, sets *count to their number, and stores each input
// position's new index as a float in its x (exact up to 2^24 positions). Out of
// memory: returns null and leaves positions and *count as they were.
float* glmWeldPositions(float* positions, uint32_t* count, float tolerance);
// 1 when every axis differs by strictly less than tolerance, else 0.
int glmNearlyEqual(const float* a, const float* b, float tolerance);
