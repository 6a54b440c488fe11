#pragma once
// The app's bar pictures: every navigation bar of the process draws the bundle picture "navigationbar.png",
// and every toolbar "toolbar.png", over its whole frame, in place of the bars' own drawing. Over the red
// picture a navigation bar's own title and plain items are white (the dark bar style, through the bars'
// appearance), so that a screen with a plain title (a web page, the tablet installer's lists) and the phone's
// composers read like the screens that make white title labels of their own. Installed once at start. Main
// thread.

struct UINavigationBarCustomImage {
    static void install();
};

struct UIToolbarCustomImage {
    static void install();
};
