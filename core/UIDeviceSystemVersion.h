#pragma once
// Comparisons of the phone's system version, read as a single-precision number the way the screens decide
// their version-dependent look ("6.1.3" reads as 6.1; "7.0" and later take the newer look). Main thread.

struct UIDeviceSystemVersion {
    static constexpr float kVersion7 = 7.0f;

    // The system version text read as a float.
    static float systemVersion();
    static bool newerThanIos(float version);
    static bool runsIos32OrBetter() { return newerThanIos(3.2f); }
    static bool runsIos4OrBetter() { return newerThanIos(4.0f); }
    static bool runsIos42OrBetter() { return newerThanIos(4.2f); }
    // The choice most screens make: before 7.0 or from it.
    template <class T>
    static T byVersion7(T before, T from)
    {
        return systemVersion() < kVersion7 ? before : from;
    }
};
