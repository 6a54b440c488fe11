#pragma once
// The app's bar pictures: every navigation bar of the process draws the bundle picture "navigationbar.png",
// and every toolbar "toolbar.png", over its whole frame, in place of the bars' own drawing. Installed once at
// start. Main thread.

struct UINavigationBarCustomImage {
    static void install();
};

struct UIToolbarCustomImage {
    static void install();
};
