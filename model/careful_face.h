// The careful face reader: every face, or the rest of one, that the quick reader
// (quick_face.h) leaves, read with every check and every fault reported.
#pragma once

#include <cstdint>

#include "model/model.h"
#include "model/stretch.h"

namespace zelbar_model {
namespace obj {

// The corners of a face read in form F from `at` on (the blanks before a corner or its
// word), each with all its checks, and the fan of triangles they make, appended to
// *sink; soFar holds the positions, texture coordinates and normals read before the
// face. F is either the form faceFormAt gives for the face's first word or, when
// `guessed`, the previous face's form: a first word that does not match a guessed form
// gives FACE_OTHER_FORM with nothing read or stored, so that the caller decides the
// form. A first word that matches F in full has that form itself, so the guess never
// changes how a face reads. FACE_FAILED leaves the fault in h; FACE_READ leaves the
// cursor after the face's last word. Out of line, so that the quick reader's loop
// stays small. Defined for the four forms.
template <FaceForm F>
FaceResult fillFaceCarefully(Stretch& h, const ObjModel* model, const char* keyword, const uint32_t soFar[3],
                             TriangleSink* sink, bool guessed, FaceProgress at);

}  // namespace obj
}  // namespace zelbar_model
