// Carries the precompiled headers every core test program reuses.
