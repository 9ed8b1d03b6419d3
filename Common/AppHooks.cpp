/*
 * Keeps one hook table for the process, its hooks empty at first.
 */
#include "Common/AppHooks.h"

AppHooks &AppHooks::installed()
{
    static AppHooks hooks;
    return hooks;
}
