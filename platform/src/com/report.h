// The stand-in's lines on standard error, one for each distinct refusal in a
// run: a line said before is not said again, and the repeats are summed up in
// one line when the program ends.
#pragma once

namespace standin {

// printf's format; the line ends with a newline of its own.
void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether any line has been said in this run.
bool Reported();

}  // namespace standin
