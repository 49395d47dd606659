package com.kelva.mobile.client.android.share.glinto;

/** One person's fave of a photo. */
public final class GlintoFavorite extends GlintoModel {
    GlintoFavorite(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoFavorite.natives
    native int native_getIconServer(long p0);
    native int native_getIconFarm(long p0);
    native java.lang.String native_getFavoriteDate(long p0);
    native java.lang.String native_getUserName(long p0);
    native java.lang.String native_getNsid(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
