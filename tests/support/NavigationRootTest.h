#pragma once
#include "platform/views/Animation.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"

#include <gtest/gtest.h>

// A case whose screens go on a navigation root in the key window, with
// animations instant; the window gets an empty root again afterwards.
class NavigationRootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        navigation = view_testing::showNavigationRoot();
    }
    void TearDown() override
    {
        Window::key()->setRootViewController(new ViewController);
        Animation::setInstant(false);
    }

    NavigationController *navigation = nullptr;
};
