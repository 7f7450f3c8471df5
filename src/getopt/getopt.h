#pragma once

// The scanner's names are those of the POSIX one; their own namespace keeps
// the two apart in any file that also sees <unistd.h>.
namespace dudav::dos_options {

extern int optind;
extern int in;
extern char* optarg;
extern int opterr;

int getopt(int argc, char* const* argv, const char* opts);
void getopt_error(const char* msg, char opt);
// Back to the state at program start.
void getopt_reset();

}  // namespace dudav::dos_options
