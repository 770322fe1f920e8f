// The game's executable: everything happens in igra::main.
#include "src/igra.h"

int main() { return igra::main(); }
