// The program's entry: everything happens in RunProgram.
#include "driver/run.h"

int main(int argc, char** argv) {
  RunProgram(argc, argv);
}
