package com.kelva.mobile.client.android.share.glinto;

import java.util.List;

/**
 * A notification: what happened (its events) to a photo, photoset, person or group.
 *
 * <p>A closed wrapper reads as null.
 */
public final class GlintoNotification extends GlintoModel {
    GlintoNotification(long handle) {
        super(handle);
    }

    /** What it is about ("photo", "photoset", "person", "group", ...). */
    public String getType() {
        return native_getType(handle());
    }

    /**
     * The group it is about, as a new wrapper with a reference of its own, which stays valid
     * after this one is closed; close it too; null when there is none.
     */
    public GlintoGroup getGroup() {
        return native_getGroup(handle());
    }

    /**
     * The photoset it is about, as a new wrapper with a reference of its own, which stays valid
     * after this one is closed; close it too; null when there is none.
     */
    public GlintoPhotoSet getPhotoset() {
        return native_getPhotoset(handle());
    }

    /**
     * The photo it is about, as a new wrapper with a reference of its own, which stays valid
     * after this one is closed; close it too; null when there is none.
     */
    public GlintoPhoto getPhoto() {
        return native_getPhoto(handle());
    }

    /**
     * The member it is about, as a new wrapper with a reference of its own, which stays valid
     * after this one is closed; close it too; null when there is none.
     */
    public GlintoPerson getPerson() {
        return native_getPerson(handle());
    }

    /**
     * What happened: new wrappers, each with a reference of its own (close each), in order;
     * null when the reply gave none.
     */
    public List<GlintoEvent> getEvents() {
        return listOf(native_getEvents(handle()));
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
