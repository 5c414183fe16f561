// The stand-in's lines on standard error, one for each distinct refusal in a
// run: a line said before is not said again, and the repeats are summed up in
// one line when the program ends.
//
// Whatever a line quotes from a file, nothing in it can start a line of its
// own: every byte outside printable ASCII is written escaped (\n, \t, \x01),
// and a line longer than kLongestLine keeps its beginning and its end, which
// says why, with "..." between them.
#pragma once
#include <cstddef>
#include <string>

namespace standin {

const size_t kLongestLine = 200;
const size_t kLongestQuote = 40;

// printf's format; the line ends with a newline of its own.
void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether any line has been said in this run.
bool Reported();

// The line of a platform call that is handed what a file holds rather than its
// name (a sound buffer made while a .wav file is read): "call: file: what",
// naming the file being read, or "call: what" when none is.
void ReportInFile(const char* call, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Text from a file as a line quotes it: in double quotes, escaped, and cut to
// kLongestQuote characters followed by "..." when it is longer.
std::string Quoted(const char* text, size_t length);
inline std::string Quoted(const std::string& text) { return Quoted(text.data(), text.size()); }

// The file being read from the time it is opened until it is closed: the
// multimedia file functions hold one for each file they have open. Where more
// than one is open, the one opened last is the one named.
class FileBeingRead {
public:
    explicit FileBeingRead(const char* name);
    ~FileBeingRead();
    FileBeingRead(const FileBeingRead&) = delete;
    FileBeingRead& operator=(const FileBeingRead&) = delete;
    const std::string& name() const { return name_; }

private:
    std::string name_;
    FileBeingRead* before_;           // the newest file open when this one was opened
    FileBeingRead* after_ = nullptr;  // the file opened next, while this one is open
};

}  // namespace standin
