#include "app/headless/HeadlessMain.h"

int main(int argc, char** argv) { return mf::RunHeadless(argc, argv); }
