// Output goes to the stream in blocks of up to a quarter of a megabyte, so the stream
// copies little and calls write() rarely; the formatting itself never goes through
// printf, which costs several times the bytes it writes and follows the locale.
#include "model/text_output.h"

#include "model/number_writer.h"

namespace zelbar_model {

TextOutput::TextOutput(FILE* file) : file_(file), buffer_(new char[kCapacity]) {
  cursor_ = buffer_.get();
  end_ = cursor_ + kCapacity;
}

void TextOutput::write(const char* text, size_t size) {
  while (size > 0) {
    if (cursor_ == end_) drain();
    size_t part = static_cast<size_t>(end_ - cursor_) < size ? static_cast<size_t>(end_ - cursor_) : size;
    std::memcpy(cursor_, text, part);
    cursor_ += part;
    text += part;
    size -= part;
  }
}

void TextOutput::writeUnsigned(uint32_t value) {
  commit(zelbar_model::writeUnsigned(value, reserve(kMaxUnsignedText)));
}

void TextOutput::drain() {
  size_t size = static_cast<size_t>(cursor_ - buffer_.get());
  if (size > 0) std::fwrite(buffer_.get(), 1, size, file_);
  cursor_ = buffer_.get();
}

}  // namespace zelbar_model
