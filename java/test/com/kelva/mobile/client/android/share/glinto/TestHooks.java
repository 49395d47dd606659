package com.kelva.mobile.client.android.share.glinto;

/** Settings of the library that only native callers have, through a small test library. */
final class TestHooks {
    static {
        System.loadLibrary("glinto_testhooks");
    }

    private TestHooks() {
    }

    /** The base of every image address of the process; null restores the built-in one. */
    static native int setStaticHost(String base);
}
