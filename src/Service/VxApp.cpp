#include "Service/VxApp.h"

VxApp& VxApp::shared() {
    static VxApp* app = new VxApp();  // lives for the whole process, never released
    return *app;
}
