// dudav with the plain readers and evaluator only: the reference that the
// fast paths of the real program are compared against, byte for byte.
#include "db/zozodud.h"
#include "dudav/dudav.h"

int main(int argc, char** argv) {
    dudav::use_fast_paths = false;
    return dudav::dudav_main(argc, argv);
}
