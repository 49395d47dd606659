package com.kelva.mobile.client.android.share.glinto;

/** An error entry of a batch reply. */
public final class GlintoErrorInfo extends GlintoModel {
    GlintoErrorInfo(long handle) {
        super(handle);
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
