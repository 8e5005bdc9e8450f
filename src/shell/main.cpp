#include "platform/dos.hpp"
#include "shell/ratolin.hpp"

int main(int argc, char** argv) { ratolin::dosexit(ratolin::ratolinmain(argc, argv)); }
