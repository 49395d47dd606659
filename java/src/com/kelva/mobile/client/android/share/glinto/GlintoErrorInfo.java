package com.kelva.mobile.client.android.share.glinto;

import java.util.List;

/**
 * An error entry of a batch reply: a code, a message and the ids it concerns. A closed wrapper
 * reads as null and -1.
 */
public final class GlintoErrorInfo extends GlintoModel {
    GlintoErrorInfo(long handle) {
        super(handle);
    }

    /** The message. */
    public String getMessage() {
        return native_getMessage(handle());
    }

    /** The error code. */
    public int getCode() {
        return native_getCode(handle());
    }

    /** The ids of the items it concerns, in order; null when it names none. */
    public List<String> getIds() {
        return listOf(native_errorInfoGetIds(handle()));
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoErrorInfo.natives
    native java.lang.String native_getMessage(long p0);
    native int native_getCode(long p0);
    native void native_destructor(long p0);
    native java.lang.String[] native_errorInfoGetIds(long p0);
    // END GENERATED NATIVES
}
