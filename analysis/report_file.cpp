/*
 * Carries text from an std::ostream through a small stream buffer into a C FILE, and tells on
 * closing whether the writing succeeded.
 */
#include "analysis/report_file.hpp"

namespace korvan {

std::unique_ptr<ReportFile> ReportFile::create(const std::string& name) {
  // "x": fail if the file exists, checked and created in one step.
  std::FILE* file = std::fopen(name.c_str(), "wx");
  if (file == nullptr) {
    return nullptr;
  }
  return std::unique_ptr<ReportFile>(new ReportFile(file));
}

ReportFile::~ReportFile() {
  close();
}

bool ReportFile::close() {
  if (file_ == nullptr) return true;
  // Reaches fflush through Buffer::sync. A failure there sets the stream's badbit, so the state is
  // read after this call and before the FILE goes away.
  stream_.flush();
  const bool written = static_cast<bool>(stream_);
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return written && closed;
}

ReportFile::Buffer::int_type ReportFile::Buffer::overflow(int_type character) {
  if (traits_type::eq_int_type(character, traits_type::eof())) {
    return traits_type::not_eof(character);
  }
  if (std::fputc(traits_type::to_char_type(character), file_) == EOF) {
    return traits_type::eof();
  }
  return character;
}

std::streamsize ReportFile::Buffer::xsputn(const char* text, std::streamsize count) {
  // A count below the one asked for is how the stream learns that the write failed.
  return static_cast<std::streamsize>(std::fwrite(text, 1, static_cast<std::size_t>(count), file_));
}

int ReportFile::Buffer::sync() {
  return std::fflush(file_) == 0 ? 0 : -1;
}

}  // namespace korvan
