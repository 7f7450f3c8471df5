#pragma once

namespace dudav {

extern int optind;
extern int in;
extern char* optarg;
extern int opterr;

int getopt(int argc, char* const* argv, const char* opts);
void getopt_error(const char* msg, char opt);
// Back to the state at program start.
void getopt_reset();

}  // namespace dudav
