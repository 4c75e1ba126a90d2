#pragma once

// Registers the creators of the customer part's windows with the main
// window's creator table (forms/WindowCreators.h). Called once at start-up.
void registerCustomerWindows();
