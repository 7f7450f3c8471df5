#include "dudav/dudav.h"

int main(int argc, char** argv) { return dudav::dudav_main(argc, argv); }
