#pragma once
// The online configuration's switches: a parameter that turns a feature on when it is present and reads
// "yes" in any letter case ("yes", "YES", "Yes"); absent, empty or any other text leaves it off. Main thread
// (the analytics client's parameters).

#include <string>

bool isOnlineSwitchOn(const std::string& key);
