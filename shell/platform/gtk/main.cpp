// Process entry: runs the application and returns its exit status.
#include "application.hpp"

int main(int argc, char** argv) { return markleaf::gtk::run(argc, argv); }
