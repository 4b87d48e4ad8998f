#pragma once
// The editing modes' test world: the object editor's world, a camera at the origin looking along
// +z through a real render view, the assembler's command registered once per program and a bundle
// template whose children are the objects the modes edit.
#include <gtest/gtest.h>

#include <string>

#include "Engine/RendMisc/RenderView.h"
#include "Engine/ToolObject/EditorWorld.h"
#include "Engine/ToolObjectAssembler/Assembler/ObjectAssembler.h"
#include "Engine/ToolObjectAssembler/Assembler/ObjectAssemblerModule.h"
#include "Engine/WorldObjTemplBase/IBundleTemplate.h"

namespace assembler_test {

using namespace editor_test;
using korrin_test::runLine;
using vosk::zarn::tool::ObjectAssembler;
using vosk::zarn::tool::Selection;

class AssemblerWorld : public EditorWorld {
protected:
    void SetUp() override {
        EditorWorld::SetUp();
        if (!sModuleReady) sModule.init();
        sModuleReady = true;
        view = static_cast<rend::RenderView*>(rend::RenderView::create(rend::IID_IRenderView, nullptr));
        view->setTransformation(Mat4::getIdentity());
    }
    void TearDown() override {
        tool::objectAssembler = nullptr;
        if (assembler != nullptr) {
            assembler->destroy();
            assembler->release();
        }
        view->release();
        EditorWorld::TearDown();
    }

    // An assembler made by its factory and prepared, set as the command's target.
    ObjectAssembler* useAssembler() {
        assembler =
            static_cast<ObjectAssembler*>(static_cast<tool::ITool*>(ObjectAssembler::create(tool::IID_ITool, nullptr)));
        assembler->create();
        tool::objectAssembler = assembler;
        return assembler;
    }
    // A bundle template of the name whose records are the member templates (each a simple template
    // of its own), placed at `at`; its children are made with it.
    IPlayerObject* bundle(const std::string& name, const std::vector<std::string>& members, const Vec3& at) {
        auto* t = const_cast<IObjectTemplate*>(objectTemplateManager->createTemplate("Bundle", name));
        auto* records = static_cast<IBundleTemplate*>(t->queryInterface(IID_IBundleTemplate));
        for (const std::string& member : members) {
            if (objectTemplateManager->getTemplate(member) == nullptr) simpleTemplate(member);
            records->addTemplate(member);
        }
        IObject* made = collide(objectTemplateAdm.createObject(t, Pos3(at.x, at.y, at.z)));
        return static_cast<IPlayerObject*>(made->queryInterface(IID_IPlayerObject));
    }
    // A root object in view with a bounding radius of 1 and a geometry without collider (the
    // picks test it by the 3.0 sphere).
    IObject* thing(const std::string& name, const Vec3& at) {
        IObject* o = collide(objectTemplateAdm.createObject(testTemplate(name), Pos3(at.x, at.y, at.z)));
        static_cast<TestObject*>(static_cast<SimpleObject*>(o))->radius = 1.0f;
        return o;
    }
    // Files the objects placed so far in the grid that the frustum queries read. Once per case,
    // after the last placement.
    static void ready() { objectManager->updateObjectsInGrid(); }
    static IBundleTemplate* recordsOf(IObject* object) {
        return static_cast<IBundleTemplate*>(object->getTemplate()->queryInterface(IID_IBundleTemplate));
    }
    // The n-th child (from 0).
    static IPlayerObject* childOf(IObject* parent, int n) {
        IObject* c = parent->getChild();
        for (int i = 0; i < n && c != nullptr; ++i) c = c->getNextSibling();
        return static_cast<IPlayerObject*>(c);
    }

    rend::RenderView* view = nullptr;
    ObjectAssembler* assembler = nullptr;
    static inline tool::ObjectAssemblerModule sModule;
    static inline bool sModuleReady = false;
};

}  // namespace assembler_test
