#include "TimerApp.h"

int main(int argc, char** argv) {
    // Naming theApp links the application object in from the program library.
    return AfxGetApp() == &theApp ? AfxWinMain(argc, argv) : 1;
}
