// The .xls reader's child process; the station starts it for every .xls it reads.
#include "sheet/ZRXlsProcess.h"

int main(int argc, char **argv)
{
    return ZRXlsProcess::zrChildMain(argc, argv);
}
