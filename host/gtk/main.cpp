#include "host/gtk/gtk.application.hpp"

int main(int argc, char** argv) {
    return ov::gtk::run(argc, argv);
}
