#include "program.h"

// The program reads no arguments: Qt is handed none of them.
int main()
{
    return loomvane::runProgram();
}
