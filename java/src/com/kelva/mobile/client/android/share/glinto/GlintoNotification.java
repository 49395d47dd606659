package com.kelva.mobile.client.android.share.glinto;

/** A notification with its subject and events. */
public final class GlintoNotification extends GlintoModel {
    GlintoNotification(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoNotification.natives
    native java.lang.String native_getType(long p0);
    native GlintoGroup native_getGroup(long p0);
    native GlintoPhotoSet native_getPhotoset(long p0);
    native GlintoPhoto native_getPhoto(long p0);
    native GlintoPerson native_getPerson(long p0);
    native GlintoEvent[] native_getEvents(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
